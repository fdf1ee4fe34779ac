<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l04_mg_bats" type="scene_resource">
		<object name="parent_main">
			<geometry name="background" model="mg_bats_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
			<geometry name="col1" model="mg_bats_rock" local="1 0 0 0 1 0 0 0 1 400 112 0"/>
			<geometry name="col2" model="mg_bats_rock" local="-1 0 0 0 -1 0 0 0 1 700 656 0"/>
			<geometry name="col3" model="mg_bats_wall" visible="false" local="1 0 0 0 1 0 0 0 1 140 92 0"/>
			<geometry name="col4" model="mg_bats_wall" visible="false" local="-1 0 0 0 -1 0 0 0 1 884 676 0"/>
			<geometry name="col5" model="mg_bats_wall" visible="false" local="0 -1 0 1 0 0 0 0 1 120 656 0"/>
			<geometry name="col6" model="mg_bats_wall_short" visible="false" local="0 1 0 -1 0 0 0 0 1 904 112 0"/>
			<geometry name="col7" model="mg_bats_wall_short" visible="false" local="0 1 0 -1 0 0 0 0 1 904 490 0"/>
			<geometry name="finish" model="mg_bats_exit" local="1 0 0 0 1 0 0 0 1 784 290 2"/>
			<object name="start_bat1" local="1 0 0 0 1 0 0 0 1 230 300 -6"/>
			<object name="start_bat2" local="1 0 0 0 1 0 0 0 1 230 460 -6"/>
			<object name="start_bat3" local="1 0 0 0 1 0 0 0 1 320 380 -6"/>
			<object name="start_bat4" local="1 0 0 0 1 0 0 0 1 300 540 -6"/>
			<geometry name="bat1" model="mg_bat" local="1 0 0 0 1 0 0 0 1 230 300 -6"/>
			<geometry name="bat2" model="mg_bat" local="1 0 0 0 1 0 0 0 1 230 460 -6"/>
			<geometry name="bat3" model="mg_bat" local="1 0 0 0 1 0 0 0 1 320 380 -6"/>
			<geometry name="bat4" model="mg_bat" local="1 0 0 0 1 0 0 0 1 300 540 -6"/>
			<geometry name="lantern" model="mg_lantern" local="1 0 0 0 1 0 0 0 1 512 384 -20"/>
		</object>
		<object name="border" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<geometry name="frame_bottom" model="mg_bats_frame_h" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="frame_top" model="mg_bats_frame_h" local="1 0 0 0 1 0 0 0 1 0 572 0"/>
			<geometry name="frame_left" model="mg_bats_frame_v" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="frame_right" model="mg_bats_frame_v" local="1 0 0 0 1 0 0 0 1 772 0 0"/>
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</object>
	</resource>
</resources>
