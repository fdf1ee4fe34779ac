<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l08_mg_sunrabbit" type="scene_resource">
		<geometry name="background" model="mg_sunrabbit_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="point1_1" local="1 0 0 0 1 0 0 0 1 352 544 10"/>
		<object name="point1_2" local="1 0 0 0 1 0 0 0 1 512 544 10"/>
		<object name="point1_3" local="1 0 0 0 1 0 0 0 1 672 544 10"/>
		<object name="point2_1" local="1 0 0 0 1 0 0 0 1 352 384 10"/>
		<object name="point2_2" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
		<object name="point2_3" local="1 0 0 0 1 0 0 0 1 672 384 10"/>
		<object name="point3_1" local="1 0 0 0 1 0 0 0 1 352 224 10"/>
		<object name="point3_2" local="1 0 0 0 1 0 0 0 1 512 224 10"/>
		<object name="point3_3" local="1 0 0 0 1 0 0 0 1 672 224 10"/>
		<geometry name="picture1_1" model="mg_sunrabbit_piece_1_1" local="1 0 0 0 1 0 0 0 1 352 544 10"/>
		<geometry name="picture1_2" model="mg_sunrabbit_piece_1_2" local="1 0 0 0 1 0 0 0 1 512 544 10"/>
		<geometry name="picture1_3" model="mg_sunrabbit_piece_1_3" local="1 0 0 0 1 0 0 0 1 672 544 10"/>
		<geometry name="picture2_1" model="mg_sunrabbit_piece_2_1" local="1 0 0 0 1 0 0 0 1 352 384 10"/>
		<geometry name="picture2_2" model="mg_sunrabbit_piece_2_2" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
		<geometry name="picture2_3" model="mg_sunrabbit_piece_2_3" local="1 0 0 0 1 0 0 0 1 672 384 10"/>
		<geometry name="picture3_1" model="mg_sunrabbit_piece_3_1" local="1 0 0 0 1 0 0 0 1 352 224 10"/>
		<geometry name="picture3_2" model="mg_sunrabbit_piece_3_2" local="1 0 0 0 1 0 0 0 1 512 224 10"/>
		<geometry name="picture3_3" model="mg_sunrabbit_piece_3_3" local="1 0 0 0 1 0 0 0 1 672 224 10"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<resource name="l08_mg_sunrabbit_animation" type="scene_resource">
		<geometry name="wall" model="mg_sunrabbit_sky" local="1 0 0 0 1 0 0 0 1 272 144 10"/>
		<geometry name="spot" model="mg_sunrabbit_spot" motion="mg_sunrabbit_path" local="1 0 0 0 1 0 0 0 1 512 384 5">
			<add_motion name="move" first="0" last="8" length="6" loop="true"/>
		</geometry>
	</resource>
</resources>
