<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l07_mg_box" type="scene_resource">
		<geometry name="background" model="mg_box_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
				<button name="reset" model="mg_box_reset" local="1 0 0 0 1 0 0 0 1 20 540 -1"/>
		</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
			<button name="reset" model="mg_box_reset" local="1 0 0 0 1 0 0 0 1 20 540 -1"/>
		</geometry>
	</resource>
	<!-- Face 1 is the left front face, face 3 the right one and face 2 the top; rows count upwards. -->
	<resource name="l07_mg_box_game" type="scene_resource">
		<camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
		<object name="parent_main">
			<geometry name="plane_1_1_1" model="mg_box_pad_yellow" color_p="yellow" start="true" local="0.866 -0.5 0 0 1 0 0 0 1 342.259 302 10"/>
			<geometry name="plane_1_1_2" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 390.7564 274 10"/>
			<geometry name="plane_1_1_3" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 439.2539 246 10"/>
			<geometry name="plane_1_1_4" model="mg_box_pad_yellow" color_p="yellow" start="true" local="0.866 -0.5 0 0 1 0 0 0 1 487.7513 218 10"/>
			<geometry name="plane_1_2_1" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 342.259 358 10"/>
			<geometry name="plane_1_2_2" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 390.7564 330 10"/>
			<geometry name="plane_1_2_3" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 439.2539 302 10"/>
			<geometry name="plane_1_2_4" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 487.7513 274 10"/>
			<geometry name="plane_1_3_1" model="mg_box_pad_orange" color_p="orange" start="true" local="0.866 -0.5 0 0 1 0 0 0 1 342.259 414 10"/>
			<geometry name="plane_1_3_2" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 390.7564 386 10"/>
			<geometry name="plane_1_3_3" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 439.2539 358 10"/>
			<geometry name="plane_1_3_4" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 487.7513 330 10"/>
			<geometry name="plane_1_4_1" model="mg_box_pad_red" color_p="red" start="true" local="0.866 -0.5 0 0 1 0 0 0 1 342.259 470 10"/>
			<geometry name="plane_1_4_2" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 390.7564 442 10"/>
			<geometry name="plane_1_4_3" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 439.2539 414 10"/>
			<geometry name="plane_1_4_4" model="mg_box_tile" local="0.866 -0.5 0 0 1 0 0 0 1 487.7513 386 10"/>
			<geometry name="plane_2_1_1" model="mg_box_pad_red" color_p="red" start="true" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 512 428 10"/>
			<geometry name="plane_2_1_2" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 560.4974 456 10"/>
			<geometry name="plane_2_1_3" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 608.9948 484 10"/>
			<geometry name="plane_2_1_4" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 657.4923 512 10"/>
			<geometry name="plane_2_2_1" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 463.5026 456 10"/>
			<geometry name="plane_2_2_2" model="mg_box_pad_blue" color_p="blue" start="true" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 512 484 10"/>
			<geometry name="plane_2_2_3" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 560.4974 512 10"/>
			<geometry name="plane_2_2_4" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 608.9948 540 10"/>
			<geometry name="plane_2_3_1" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 415.0052 484 10"/>
			<geometry name="plane_2_3_2" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 463.5026 512 10"/>
			<geometry name="plane_2_3_3" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 512 540 10"/>
			<geometry name="plane_2_3_4" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 560.4974 568 10"/>
			<geometry name="plane_2_4_1" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 366.5077 512 10"/>
			<geometry name="plane_2_4_2" model="mg_box_pad_blue" color_p="blue" start="true" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 415.0052 540 10"/>
			<geometry name="plane_2_4_3" model="mg_box_tile" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 463.5026 568 10"/>
			<geometry name="plane_2_4_4" model="mg_box_pad_green" color_p="green" start="true" local="0.866 0.5 0 -0.866 0.5 0 0 0 1 512 596 10"/>
			<geometry name="plane_3_1_1" model="mg_box_pad_green" color_p="green" start="true" local="0.866 0.5 0 0 1 0 0 0 1 536.2487 218 10"/>
			<geometry name="plane_3_1_2" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 584.7461 246 10"/>
			<geometry name="plane_3_1_3" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 633.2436 274 10"/>
			<geometry name="plane_3_1_4" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 681.741 302 10"/>
			<geometry name="plane_3_2_1" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 536.2487 274 10"/>
			<geometry name="plane_3_2_2" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 584.7461 302 10"/>
			<geometry name="plane_3_2_3" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 633.2436 330 10"/>
			<geometry name="plane_3_2_4" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 681.741 358 10"/>
			<geometry name="plane_3_3_1" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 536.2487 330 10"/>
			<geometry name="plane_3_3_2" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 584.7461 358 10"/>
			<geometry name="plane_3_3_3" model="mg_box_pad_orange" color_p="orange" start="true" local="0.866 0.5 0 0 1 0 0 0 1 633.2436 386 10"/>
			<geometry name="plane_3_3_4" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 681.741 414 10"/>
			<geometry name="plane_3_4_1" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 536.2487 386 10"/>
			<geometry name="plane_3_4_2" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 584.7461 414 10"/>
			<geometry name="plane_3_4_3" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 633.2436 442 10"/>
			<geometry name="plane_3_4_4" model="mg_box_tile" local="0.866 0.5 0 0 1 0 0 0 1 681.741 470 10"/>
		</object>
	</resource>
</resources>
