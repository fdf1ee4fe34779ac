<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l04_mg_weights" type="scene_resource">
		<geometry name="background" model="mg_weights_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
	<!-- Solved by weight 4 (1.5) on cell 1, weight 3 (0.5) on cell 2, weight 2 (2) on cell 3, weight 1 (1) on cell 4. -->
	<resource name="l04_mg_weights_game" type="scene_resource">
		<camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
		<object name="weights">
			<geometry name="weight1" model="mg_weight_1" weight="1"/>
			<geometry name="weight2" model="mg_weight_2" weight="2"/>
			<geometry name="weight3" model="mg_weight_3" weight="0.5"/>
			<geometry name="weight4" model="mg_weight_4" weight="1.5"/>
			<geometry name="highlight1" model="mg_weight_sel" visible="false"/>
			<geometry name="highlight2" model="mg_weight_sel" visible="false"/>
			<geometry name="highlight3" model="mg_weight_sel" visible="false"/>
			<geometry name="highlight4" model="mg_weight_sel" visible="false"/>
		</object>
		<geometry name="hole1" model="mg_weights_hole" local="1 0 0 0 1 0 0 0 1 230 490 10">
			<geometry name="highlight" model="mg_weights_hole_hl" visible="false"/>
		</geometry>
		<geometry name="hole2" model="mg_weights_hole" local="1 0 0 0 1 0 0 0 1 230 390 10">
			<geometry name="highlight" model="mg_weights_hole_hl" visible="false"/>
		</geometry>
		<geometry name="hole3" model="mg_weights_hole" local="1 0 0 0 1 0 0 0 1 230 290 10">
			<geometry name="highlight" model="mg_weights_hole_hl" visible="false"/>
		</geometry>
		<geometry name="hole4" model="mg_weights_hole" local="1 0 0 0 1 0 0 0 1 230 190 10">
			<geometry name="highlight" model="mg_weights_hole_hl" visible="false"/>
		</geometry>
		<geometry name="hex_1" model="mg_weights_hex" motion="sink" move1="2 -0.5" local="1 0 0 0 1 0 0 0 1 470 460 10">
			<add_motion name="down" first="0" last="1" length="1"/>
			<geometry name="hl" model="mg_weights_hex_hl"/>
			<geometry name="hl_glow" model="mg_weights_hex_glow" visible="false"/>
		</geometry>
		<geometry name="hex_2" model="mg_weights_hex" motion="sink" move1="3 1" local="1 0 0 0 1 0 0 0 1 640 460 10">
			<add_motion name="down" first="0" last="1" length="1"/>
			<geometry name="hl" model="mg_weights_hex_hl"/>
			<geometry name="hl_glow" model="mg_weights_hex_glow" visible="false"/>
		</geometry>
		<geometry name="hex_3" model="mg_weights_hex" motion="sink" move1="1 0.25" local="1 0 0 0 1 0 0 0 1 470 290 10">
			<add_motion name="down" first="0" last="1" length="1"/>
			<geometry name="hl" model="mg_weights_hex_hl"/>
			<geometry name="hl_glow" model="mg_weights_hex_glow" visible="false"/>
		</geometry>
		<geometry name="hex_4" model="mg_weights_hex" motion="sink" move1="1 0.25" local="1 0 0 0 1 0 0 0 1 640 290 10">
			<add_motion name="down" first="0" last="1" length="1"/>
			<geometry name="hl" model="mg_weights_hex_hl"/>
			<geometry name="hl_glow" model="mg_weights_hex_glow" visible="false"/>
		</geometry>
	</resource>
</resources>
